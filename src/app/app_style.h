#pragma once
// The program's style: the platform's own, with the hint timings (HintStyle) and classic group
// boxes (GroupBoxStyle) layered over it.

// Puts the program's style over the application's style, once.
void InstallAppStyle();
