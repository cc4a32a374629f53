/*
 * Checks that objects built from JSON templates, or copied from live objects, get their fields and
 * references right. Test components register their fields under string names, and Instantiate uses
 * those names to fill them. Fields and references are in place before Awake, so the component
 * records in Awake what it could see. Messages logged as warnings or errors are collected, because
 * bad input is reported that way and the object is still built.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {
// A plain record, not a component. Its Reflect function names the fields, which lets it be read as
// an element of a list.
struct Hint {
  int index = 0;
  float timeDelay = 0;
  Ref<SceneObject> obj;
  static void Reflect(Fields<Hint>& f) {
    f("index", &Hint::index);
    f("timeDelay", &Hint::timeDelay);
    f("obj", &Hint::obj);
  }
};

struct BaseThing : Component {
  int baseValue = 0;
};

struct Thing : BaseThing {
  float speed = 1;
  bool flag = false;
  std::string label;
  Vec3 offset;
  Color tint;
  std::vector<int> ids;
  std::vector<Hint> hints;
  Ref<SceneObject> target;
  Ref<Thing> sibling;
  // Stays at -1 if Awake did not run; otherwise it holds the speed at that moment, cut to a whole
  // number.
  int awokenWithSpeed = -1;
  bool targetSeenInAwake = false;
  void Awake() override {
    awokenWithSpeed = static_cast<int>(speed);
    targetSeenInAwake = static_cast<bool>(target);
  }
};

ComponentType<BaseThing> kBase("TestBaseThing", [](auto& f) { f("baseValue", &BaseThing::baseValue); });
// The string is the "type" name used in templates, and each field string is a key there.
ComponentType<Thing> kThing("TestThing", [](auto& f) {
  // Takes in the base type's fields, so "baseValue" can be set on a TestThing. The template
  // keyword is required because the type of f depends on the lambda's auto parameter.
  f.template Base<BaseThing>();
  f("speed", &Thing::speed);
  f("flag", &Thing::flag);
  f("label", &Thing::label);
  f("offset", &Thing::offset);
  f("tint", &Thing::tint);
  f("ids", &Thing::ids);
  f("hints", &Thing::hints);
  f("target", &Thing::target);
  f("sibling", &Thing::sibling);
});

// References are written as paths from the object that holds the component: "Arm/Hand" is a
// grandchild and "." the object itself. For a component reference such as "sibling", the path
// names the object that carries the component.
const char* kTemplate = R"({
  "name": "Root", "tag": "Player", "position": [1, 2, 0],
  "components": [{"type": "TestThing", "speed": 3, "flag": true, "label": "hi", "offset": [1, 2, 3],
                  "tint": "#ff000080", "ids": [1, 2], "baseValue": 9, "target": "Arm/Hand",
                  "sibling": "Arm", "hints": [{"index": 2, "timeDelay": 0.5, "obj": "."}]}],
  "children": [
    {"name": "Arm", "components": [{"type": "TestThing", "speed": 5}],
     "children": [{"name": "Hand", "active": false}]}
  ]
})";

class TemplateTest : public testsupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    token = Log::AddListener([this](LogType t, const std::string& m, const std::string&) {
      // Exceptions and plain messages are left out, so the counts below are of warnings and errors
      // only.
      if (t == LogType::Warning || t == LogType::Error) warnings.push_back(m);
    });
  }
  void TearDown() override {
    Log::RemoveListener(token);
    RuntimeTest::TearDown();
  }
  int token = 0;
  std::vector<std::string> warnings;
};
}  // namespace

TEST_F(TemplateTest, FieldsAndReferencesAreSetBeforeCreationHooks) {
  SceneObject* root = Instantiate(json::parse(kTemplate), nullptr, "test");
  ASSERT_NE(root, nullptr);
  auto* t = root->GetComponent<Thing>();
  ASSERT_NE(t, nullptr);
  // The default speed is 1, so 3 proves that the template value was written before Awake ran.
  EXPECT_EQ(t->awokenWithSpeed, 3);
  // The target is a grandchild, so the child objects too must exist before the root's Awake.
  EXPECT_TRUE(t->targetSeenInAwake);
  EXPECT_TRUE(t->flag);
  EXPECT_EQ(t->label, "hi");
  EXPECT_EQ(t->offset, Vec3(1, 2, 3));
  // The last two hex digits are alpha: 80 is 128, giving 128 / 255.
  EXPECT_NEAR(t->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(t->ids, (std::vector<int>{1, 2}));
  EXPECT_EQ(t->baseValue, 9);
  EXPECT_EQ(root->tag(), "Player");
  EXPECT_EQ(root->transform().position(), Vec3(1, 2, 0));
  SceneObject* hand = &root->transform().Find("Arm/Hand")->gameObject();
  EXPECT_EQ(t->target.get(), hand);
  EXPECT_FALSE(hand->activeSelf());
  EXPECT_EQ(t->sibling->speed, 5);
  ASSERT_EQ(t->hints.size(), 1u);
  EXPECT_EQ(t->hints[0].obj.get(), root);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(TemplateTest, UnknownNamesAreLoggedWithTheTemplateName) {
  json j = json::parse(R"({"name": "X", "colour": 1,
    "components": [{"type": "NoSuchThing"}, {"type": "TestThing", "nope": 1, "speed": "fast"}]})");
  SceneObject* o = Instantiate(j, nullptr, "Levels/Bad");
  ASSERT_NE(o, nullptr);
  ASSERT_NE(o->GetComponent<Thing>(), nullptr);
  EXPECT_EQ(o->GetComponent<Thing>()->speed, 1);  // wrong type: default kept
  // One message each for the unknown key "colour", the unknown component type, the unknown field
  // "nope" and the text given for a number. The third argument of Instantiate must appear in all
  // four.
  ASSERT_EQ(warnings.size(), 4u);
  for (auto& w : warnings) EXPECT_NE(w.find("Levels/Bad"), std::string::npos) << w;
}

TEST_F(TemplateTest, CopyOfALiveObjectPointsIntoTheCopy) {
  SceneObject* outside = SceneObject::Create("outside");
  SceneObject* root = Instantiate(json::parse(kTemplate));
  auto* t = root->GetComponent<Thing>();
  // Changed after building, so a copy made from the template text, where speed is 3, would fail
  // the check for 7.
  t->speed = 7;
  t->sibling->target = outside;
  SceneObject* copy = Instantiate(root);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Root(Clone)");
  auto* ct = copy->GetComponent<Thing>();
  EXPECT_EQ(ct->speed, 7);
  // A reference to something inside the copied tree is moved to the matching object in the copy,
  // so original and copy do not share a target.
  EXPECT_EQ(ct->target.get(), &copy->transform().Find("Arm/Hand")->gameObject());
  EXPECT_EQ(ct->sibling->target.get(), outside);  // outside references are kept
  EXPECT_NE(ct->sibling.get(), t->sibling.get());
}

TEST_F(TemplateTest, NestedRecordsReadFromJson) {
  Hint h;
  ReadContext ctx;
  // Reads a record directly, without building an object; "obj" is simply absent from the input,
  // and the read still succeeds.
  ASSERT_TRUE(FieldCodec<Hint>::Read(json::parse(R"({"index": 4, "timeDelay": 1.5})"), h, ctx));
  EXPECT_EQ(h.index, 4);
  EXPECT_FLOAT_EQ(h.timeDelay, 1.5f);
}
