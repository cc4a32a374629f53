/*
 * Gives each new object the next id and a shared token, which its destructor marks dead.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<int> gNextId{1};
}

Object::Object() : token_(std::make_shared<LifeToken>()), instanceId_(gNextId++) { token_->object = this; }

Object::~Object() {
  token_->alive = false;
  token_->object = nullptr;
}

}  // namespace engine
