// Registers a designer field read and written through a component's accessors.
#pragma once

#include "engine/core/Registry.h"

namespace engine::detail {

template <class V, class T, class G, class S>
void PropertyField(Fields<T>& f, const char* name, G get, S set) {
  f.template Property<V>(
      name, [get](const T& t) -> V { return (t.*get)(); }, [set](T& t, const V& v) { (t.*set)(v); });
}

}  // namespace engine::detail
