// Readable C++ type names for log lines and resource paths.
#pragma once

#include <string>
#include <typeinfo>

namespace Zeph::Private {

// "EventKey::StartNewLevel" (anonymous namespaces left out).
std::string FullTypeName(const std::type_info& type);
std::string FullTypeName(const char* mangledName);
// The name without its namespaces or enclosing classes: "StartNewLevel".
std::string SimpleTypeName(const std::type_info& type);

template <class T>
const std::string& ClassName() {
  static const std::string name = SimpleTypeName(typeid(T));
  return name;
}

template <class T>
const std::string& FullClassName() {
  static const std::string name = FullTypeName(typeid(T));
  return name;
}

}  // namespace Zeph::Private
