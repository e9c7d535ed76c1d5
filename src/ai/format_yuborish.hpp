#pragma once
// The text request of each AI service from body to `Javob`, sent through the service client's attempt loop.
// Calls block their thread: run them inside a task.
#include "ai/format.hpp"
#include "tarmoq/yuborish.hpp"

#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>

namespace lumivar::ai {

// Up to `urinishlar` attempts of one body: another stored key at once when the pool has one ready, else the
// failure's own wait (reported first), every 100 ms looking at the cancel signal ("bekor").
Natija<json> send_with_retries(tarmoq::UrinishSozlamasi& u, std::string_view xizmat, const json& tana);

// The request in the wire format of its service, sent through send_with_retries and read into a `Javob`;
// an Anthropic turn that pauses is continued up to four times.
Natija<Javob> dispatch_text_request(tarmoq::UrinishSozlamasi& u, const Sorov& sorov);

}  // namespace lumivar::ai
