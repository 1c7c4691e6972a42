#pragma once
// What every file action of the windows shares: the save dialog, asking for a file and saving
// to it without letting an exception cross the event loop, and how a failed write or read is
// told ("Could not write "PATH": REASON").

#include <QString>
#include <functional>

class QWidget;

// Asks for a file name to save to; an empty result cancels.
using TAskSaveFile = std::function<QString(const QString& caption, const QString& filter, const QString& suffix)>;
// Tells the user that something failed.
using TShowFailure = std::function<void(const QString& title, const QString& message)>;

// A modal save dialog over `parent`, starting in `folder` with `name` chosen, that appends
// `suffix` when the user types none; "" when cancelled.
QString AskSaveFile(QWidget* parent, const QString& caption, const QString& filter, const QString& suffix,
                    const QString& folder = QString(), const QString& name = QString());

// Asks with `ask`, then saves with `save` (true when written); an exception from `save` goes to
// `failed` with its message as the reason.
void AskAndSave(const TAskSaveFile& ask, const QString& caption, const QString& filter, const QString& suffix,
                const std::function<bool(const QString& path)>& save,
                const std::function<void(const QString& path, const QString& reason)>& failed);

// "Could not write "PATH": REASON", the path in the platform's own separators.
QString WriteFailureText(const QString& path, const QString& reason);
// "Could not read "PATH": REASON".
QString ReadFailureText(const QString& path, const QString& reason);
