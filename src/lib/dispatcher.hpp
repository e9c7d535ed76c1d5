#pragma once
// The one entry for every program command a page calls.
#include "lib/chaqiruv.hpp"
#include "lib/ilova.hpp"


namespace lumivar {

// Runs on the main executor, over the handle's command table. Answers every recognised call exactly
// once (in place for short commands, from a worker task for long ones), except the queued document
// calls of a connection that ends first, which are dropped. Returns false for a name it
// does not know; the caller then answers with the host's not-found sentence.
bool dispatch_invoke(Ilova& ilova, Chaqiruv chaqiruv);

}  // namespace lumivar
