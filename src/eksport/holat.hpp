#pragma once
// The export's state: the export file being written.
#include <memory>
#include <mutex>

namespace lumivar {

struct EksportFayl;  // eksport_fayl.hpp

struct Eksport {
    std::mutex mu;
    std::shared_ptr<EksportFayl> ochiq;
};

}  // namespace lumivar
