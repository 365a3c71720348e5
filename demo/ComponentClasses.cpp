/*
 * Keeps the component classes in a map by exact name; registering a name again overwrites its
 * entry in place, so pointers from Find stay valid but show the new contents.
 */
#include "ComponentClasses.h"

#include <utility>

namespace htmlpopup {

void TComponentClasses::Register(TComponentClass componentClass) {
    // The name is copied first because the move below takes the entry's strings with it.
    const std::string name = componentClass.ClassName;
    classes_[name] = std::move(componentClass);
}

const TComponentClass* TComponentClasses::Find(const std::string& className) const {
    const auto found = classes_.find(className);
    return found == classes_.end() ? nullptr : &found->second;
}

TComponentClasses& ComponentClasses() {
    static TComponentClasses classes;
    return classes;
}

}  // namespace htmlpopup
