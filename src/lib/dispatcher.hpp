#pragma once
// The one entry for every program command a page calls.
#include "lib/chaqiruv.hpp"
#include "lib/ilova.hpp"

#include <string>
#include <string_view>


namespace lumivar {

// Runs on the main executor, over the handle's command table. Answers every recognised call exactly
// once (in place for short commands, from a worker task for long ones), except the queued document
// calls of a connection that ends first, which are dropped. Returns false for a name it
// does not know; the caller then answers with the host's not-found sentence.
bool dispatch_invoke(Ilova& ilova, Chaqiruv chaqiruv);

// Whether `buyruq` writes a shared document: a call of it that came whole is carried out even when
// its caller, or the program, ends before it starts.
bool hujjat_yozuvimi(const Ilova& ilova, std::string_view buyruq);

// The queue (ketma_ket.hpp) of a `hujjat` row's calls on the document `hujjat` (as its HujjatNavbati
// names it) of the folder `papka` ("" for the app-data folder): one for its writes, one for its reads.
std::string hujjat_navbat_kaliti(std::string_view papka, std::string_view hujjat, bool oqish);

}  // namespace lumivar
