#pragma once
// The application-wide state objects. Each subsystem defines its own state types and declares them
// with its command rows (BuyruqJadvali::holat); the program creates each once, before the first
// command, and they live as long as the application handle.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace lumivar {

class Holatlar {
public:
    // The state object of type T; a type nobody declared is a programming error (logic_error).
    template <class T>
    T& ol() const {
        auto it = holatlar_.find(std::type_index(typeid(T)));
        if (it == holatlar_.end()) throw std::logic_error(std::string("state object not created: ") + typeid(T).name());
        return *static_cast<T*>(it->second.get());
    }

    // Creates a T unless one exists; several subsystems may declare the same state.
    template <class T>
    void yarat() {
        const std::type_index tur(typeid(T));
        if (!holatlar_.contains(tur)) holatlar_.emplace(tur, std::make_shared<T>());
    }

private:
    std::map<std::type_index, std::shared_ptr<void>> holatlar_;
};

}  // namespace lumivar
