// Components of the game's scenes that carry no data and do nothing.
#pragma once

#include "engine/core/Component.h"

class ControlChild : public engine::Component {
 public:
  ControlChild() {}
};

class EnumDeclaration : public engine::Component {
 public:
  EnumDeclaration() {}
};
