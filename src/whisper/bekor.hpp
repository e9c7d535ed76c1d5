#pragma once
// Stopping the recogniser's work: a running recognition and a running model download.
#include "whisper/holat.hpp"

namespace lumivar::whisper {

// Raises the Whisper cancel signal and kills the recogniser process in the slot, if any. Both a
// recognition and a model download stop at their next check. Kill failures are ignored: the process
// is already on its way out. Called by `whisper_bekor` and by the program's exit path.
void cancel_whisper(Whisper& holat);

}  // namespace lumivar::whisper
