/*
 * Turns the runtime's type names into readable text: FullTypeName demangles and drops anonymous
 * namespaces, and SimpleTypeName cuts its result down to the last part.
 */
#include "framework/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Zeph::Private {

std::string FullTypeName(const std::type_info& type) { return FullTypeName(type.name()); }

std::string FullTypeName(const char* mangledName) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so it has to be released with free, not
  // delete.
  std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(mangledName, nullptr, nullptr, &status),
                                                   std::free);
  // When demangling fails, the raw name is used, so callers still get some text.
  std::string name = status == 0 && text ? std::string(text.get()) : std::string(mangledName);
  static const std::string kAnon = "(anonymous namespace)::";
  for (size_t at = name.find(kAnon); at != std::string::npos; at = name.find(kAnon)) name.erase(at, kAnon.size());
  return name;
}

std::string SimpleTypeName(const std::type_info& type) {
  std::string full = FullTypeName(type);
  // The last "::" outside template arguments starts the simple name.
  int depth = 0;
  size_t start = 0;
  // For "a::B<c::D>" the "::" between c and D sits at depth 1 and is skipped, giving "B<c::D>".
  for (size_t i = 0; i < full.size(); ++i) {
    char c = full[i];
    if (c == '<') ++depth;
    else if (c == '>') --depth;
    else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
      start = i + 2;
      ++i;
    }
  }
  return full.substr(start);
}

}  // namespace Zeph::Private
