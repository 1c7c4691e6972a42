#pragma once
// The application's default error handling around one event handler: a floating-point fault
// ends the handler where it happened, keeps what was written, and its message (with a full
// stop added when it has none) goes to the view's error sink. Nothing else is caught.

#include <utility>

#include "float_error.h"
#include "form1.h"
#include "full_stop.h"

template <class Handler>
void TForm1::Guarded(Handler&& handler) {
  try {
    std::forward<Handler>(handler)();
  } catch (const FloatError& error) {
    if (OnError.Empty()) throw;
    OnError.Emit(WithFullStop(error.what()));
  }
}
