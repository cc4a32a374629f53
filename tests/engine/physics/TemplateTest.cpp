/*
 * Builds scene objects from JSON templates and checks that 2D bodies, colliders and joints come
 * out with the settings the JSON gives. Data runs from parsed JSON through Instantiate into live
 * components, and in the first test on through a copy of the live object and back to JSON with
 * WriteTemplate. Plain settings can be read straight after Instantiate, while joint behaviour and
 * logged warnings are checked after the runtime has advanced.
 */
#include "PhysicsTestUtil.h"
#include "engine/core/Template.h"
#include "engine/physics/Joint2D.h"

using namespace physics_test;

namespace {
class TemplateTest : public PhysicsTest {};

// The material sits on the body and the circle has none of its own, so the tests can tell an
// inherited material from an owned one. The child has a collider but no body, which makes it
// attach to the parent's.
const json kDrop = json::parse(R"({
  "name": "Drop", "position": [0, 3, 0], "scale": [0.45, 0.45, 1],
  "components": [
    {"type": "Rigidbody2D", "bodyType": "Dynamic", "mass": 2, "gravityScale": 0.5, "drag": 1,
     "angularDrag": 2, "constraints": 4, "sharedMaterial": {"friction": 0, "bounciness": 0.5}},
    {"type": "CircleCollider2D", "radius": 1.5}
  ],
  "children": [
    {"name": "Invisible", "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [2, 1], "offset": [0, 1]}]}
  ]
})");
}  // namespace

TEST_F(TemplateTest, TemplatesConfigureBodiesAndColliders) {
  SceneObject* drop = Instantiate(kDrop);
  ASSERT_NE(drop, nullptr);
  auto* rb = drop->GetComponent<Rigidbody2D>();
  auto* circle = drop->GetComponent<CircleCollider2D>();
  auto* sensor = drop->transform().Find("Invisible")->gameObject().GetComponent<BoxCollider2D>();
  ASSERT_TRUE(rb && circle && sensor);
  EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
  EXPECT_FLOAT_EQ(rb->mass(), 2);
  EXPECT_FLOAT_EQ(rb->gravityScale(), 0.5f);
  EXPECT_FLOAT_EQ(rb->drag(), 1);
  EXPECT_FLOAT_EQ(rb->angularDrag(), 2);
  EXPECT_TRUE(rb->freezeRotation());
  ASSERT_TRUE(rb->sharedMaterial());
  EXPECT_FLOAT_EQ(circle->bounciness(), 0.5f);  // from the body's material
  EXPECT_FLOAT_EQ(circle->friction(), 0);
  EXPECT_TRUE(sensor->isTrigger());
  EXPECT_EQ(sensor->attachedRigidbody(), rb);
  EXPECT_NEAR(circle->bounds().size.x, 2 * 0.675f, 1e-4f);  // 1.5 under a 0.45 scale
  // The child sits at the parent's origin, so its offset of 1 shrinks with the parent's 0.45
  // scale: 3 + 1 × 0.45 = 3.45.
  ExpectNear(sensor->bounds().center, {0, 3 + 0.45f});

  // A live copy keeps every setting, including "no material of its own".
  SceneObject* copy = Instantiate(drop);
  auto* rb2 = copy->GetComponent<Rigidbody2D>();
  EXPECT_FLOAT_EQ(rb2->mass(), 2);
  EXPECT_EQ(rb2->constraints(), RigidbodyConstraints2D::FreezeRotation);
  // The circle reports the body's bounciness through a fallback at read time. Copying must not
  // turn that fallback into a material on the collider, and the JSON written below must hold null
  // for the same reason.
  EXPECT_FALSE(copy->GetComponent<CircleCollider2D>()->sharedMaterial());
  EXPECT_FLOAT_EQ(copy->GetComponent<CircleCollider2D>()->radius(), 1.5f);
  json written = WriteTemplate(drop);
  EXPECT_EQ(written["components"][0]["bodyType"], "Dynamic");
  EXPECT_TRUE(written["components"][1]["sharedMaterial"].is_null());
}

TEST_F(TemplateTest, JointsAndShapesFromTemplates) {
  const json tmpl = json::parse(R"({
    "name": "Rope", "position": [0, 5, 0],
    "components": [
      {"type": "Rigidbody2D", "bodyType": "Static"},
      {"type": "DistanceJoint2D", "connectedBody": "Weight", "distance": 2, "autoConfigureDistance": false,
       "maxDistanceOnly": true}
    ],
    "children": [
      {"name": "Weight", "position": [1, -1, 0],
       "components": [{"type": "Rigidbody2D"}, {"type": "CapsuleCollider2D", "size": [0.5, 1.5], "direction": "Vertical"}]},
      {"name": "Plank", "position": [3, 0, 0],
       "components": [{"type": "Rigidbody2D"}, {"type": "HingeJoint2D", "useLimits": true, "limits": {"min": 20, "max": -10}},
                      {"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [1, 0.2], [0, 0.2]]}]}
    ]
  })");
  SceneObject* rope = Instantiate(tmpl);
  auto* joint = rope->GetComponent<DistanceJoint2D>();
  SceneObject* weight = &rope->transform().Find("Weight")->gameObject();
  // The template names the body by its object, "Weight", which is a child of the object that holds
  // the joint.
  EXPECT_EQ(joint->connectedBody(), weight->GetComponent<Rigidbody2D>());
  EXPECT_FLOAT_EQ(joint->distance(), 2);
  EXPECT_TRUE(joint->maxDistanceOnly());
  auto* hinge = rope->transform().Find("Plank")->gameObject().GetComponent<HingeJoint2D>();
  EXPECT_TRUE(hinge->useLimits());
  EXPECT_FLOAT_EQ(hinge->limits().min, 20);
  // The weight starts at (1, 4), about 1.41 from the anchor at (0, 5). With maxDistanceOnly it may
  // be nearer than 2, so it needs time to fall until the rope is taut.
  Runtime::Get().RunSeconds(1);
  EXPECT_NEAR((Vec2(weight->transform().position()) - Vec2{0, 5}).magnitude(), 2, 0.03f);
  EXPECT_EQ(weight->GetComponent<CapsuleCollider2D>()->shapeCount(), 3);
  // The limits are given the wrong way round (min 20, max -10) and read back unchanged, yet the
  // hinge has to stay between -10 and 20, with half a degree of slack.
  EXPECT_GE(hinge->jointAngle(), -10.5f);
  EXPECT_LE(hinge->jointAngle(), 20.5f);
}

TEST_F(TemplateTest, BadValuesInTemplatesAreLoggedAndSkipped) {
  const json tmpl = json::parse(R"({
    "name": "Odd",
    "components": [{"type": "Rigidbody2D", "bodyType": "Floppy", "mass": "heavy"},
                   {"type": "PolygonCollider2D", "points": [[0, 0], [1, 1]]}]
  })");
  SceneObject* odd = Instantiate(tmpl);
  ASSERT_NE(odd, nullptr);
  // A value that can't be used leaves the property at its default, and the component is still
  // created.
  EXPECT_EQ(odd->GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Dynamic);
  EXPECT_FLOAT_EQ(odd->GetComponent<Rigidbody2D>()->mass(), 1);
  Frames(1);
  EXPECT_TRUE(Warned("bodyType"));
  EXPECT_TRUE(Warned("mass"));
  EXPECT_TRUE(Warned("path 0 is left out (fewer than three distinct points)"));
  // Two points make no polygon, so the collider stays on the object with no shapes.
  EXPECT_EQ(odd->GetComponent<PolygonCollider2D>()->shapeCount(), 0);
}
