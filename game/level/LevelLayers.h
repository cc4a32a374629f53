// The game's one physics layer table. Layer masks stored in level records and
// templates are built from these numbers, so a number never changes once shipped;
// add new layers at unused numbers.
//
//   0 Default          walls, pins, most level objects
//   1 TransparentFX    effects that touch nothing
//   2 Ignore Raycast   left out of the default query mask
//   4 Water            fluid bodies and triggers
//   5 UI               screens
//   8 ForBarCollision  the bars' block colliders: touch nothing, only the pins' blocked test casts for them
//   9 Ground           floors and walls characters stand on and search stops at
//  10 Character        characters' bodies (and a chest once opened)
//  11 Stone            stones made from fluids, chests and barbells (heavy to the hero)
//  12 Rock             rocks
//  13 Gas              gas drops
//  14 Liquid           water, magma and frost drops
//  15 Hitbox           characters' communication triggers
//  16 Item             things characters seek that are not characters: swords, gold, cars
//
// Collision matrix: every pair collides except ForBarCollision, which touches nothing.
#pragma once

#include <string>

namespace LevelLayers {

constexpr int Default = 0;
constexpr int TransparentFX = 1;
constexpr int IgnoreRaycast = 2;
constexpr int Water = 4;
constexpr int UI = 5;
constexpr int ForBarCollision = 8;
constexpr int Ground = 9;
constexpr int Character = 10;
constexpr int Stone = 11;
constexpr int Rock = 12;
constexpr int Gas = 13;
constexpr int Liquid = 14;
constexpr int Hitbox = 15;
constexpr int Item = 16;

constexpr const char* ForBarCollisionName = "ForBarCollision";

struct NamedLayer {
  int layer;
  const char* name;
};
inline constexpr NamedLayer kTable[] = {
    {Default, "Default"},   {TransparentFX, "TransparentFX"}, {IgnoreRaycast, "Ignore Raycast"},
    {Water, "Water"},       {UI, "UI"},                       {ForBarCollision, ForBarCollisionName},
    {Ground, "Ground"},     {Character, "Character"},         {Stone, "Stone"},
    {Rock, "Rock"},         {Gas, "Gas"},                     {Liquid, "Liquid"},
    {Hitbox, "Hitbox"},     {Item, "Item"},
};

// Names every layer of the table with the engine (done when the library loads, so
// templates can name layers; cheap to call again).
void NameLayers();

// Sorting layers, back to front: everything draws on "Default" except what a level
// object brings to the front ("Chest": a car once a character sits in it).
inline constexpr const char* kSortingLayers[] = {"Default", "Chest"};
// Gives the engine the sorting layers above (done when the library loads).
void NameSortingLayers();
// The mask of one layer of the table, by number.
constexpr int Mask(int layer) { return 1 << layer; }
// The mask of the block-collider layer.
int ForBarCollisionMask();
// Applies the collision matrix above to the running world. Cheap to call again.
void KeepBlockCollidersApart();

}  // namespace LevelLayers
