// Layer templates: a valid template makes its tree with fields and references set and wakes its
// components after every field is set; a bad one is refused whole with file, node and reason.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "host/ComponentRegistry.h"
#include "host/World.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/Template.h"

namespace {

// A component with one field of each kind that the templates here set: a number, a string, a
// pointer to a component and a pointer to a node. The other two members record what Awake saw.
struct Probe : host::Component {
  int m_Count = 0;
  std::string m_Name;
  ui::Label* m_Label = nullptr;
  host::SceneObject* m_Target = nullptr;
  int awakeCount = 0;
  bool labelSetAtAwake = false;
  // Looks at m_Label at the moment of waking; a check made after Instantiate could not tell
  // whether the reference was set before or after Awake.
  void Awake() override {
    ++awakeCount;
    labelSetAtAwake = m_Label != nullptr;
  }
  // Only members listed here are described to the template code. awakeCount and labelSetAtAwake
  // are left out on purpose of the list, and a new field has to be added to it before a template
  // can set it.
  BOOST_DESCRIBE_CLASS(Probe, (), (m_Count, m_Name, m_Label, m_Target), (), ())
};
HOST_COMPONENT(Probe)

struct TemplateTest : ::testing::Test {
  // Made anew for each test, so every test starts without roots.
  host::World world;
  // Malformed JSON makes boost::json::parse throw before Instantiate runs, so the texts must be
  // valid JSON even when the template is bad.
  host::SceneObject* Make(std::string_view text, std::string* error = nullptr) {
    return ui::Templates::Instantiate(boost::json::parse(text), "test.json", nullptr, error);
  }
};

// The references on the root point to children that come later in the text, so they can only be
// resolved once the whole tree exists.
TEST_F(TemplateTest, BuildsTheTreeWithFieldsReferencesAndActiveFlags) {
  host::SceneObject* root = Make(R"({
    "name": "Layer", "tag": "UI",
    "components": [ {"type": "Panel", "m_Depth": 7},
                    {"type": "Probe", "m_Count": "3", "m_Name": "x", "m_Label": "@Box/Text", "m_Target": "@Box"} ],
    "children": [ {"name": "Box", "position": [10, 20], "scale": [2, 2, 1], "rotation": 90, "children": [
                    {"name": "Text", "components": [ {"type": "Label", "m_Text": "hello", "m_FontSize": 20} ]} ]},
                  {"name": "Hidden", "active": false} ]
  })");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "Layer");
  EXPECT_EQ(root->tag(), "UI");
  EXPECT_EQ(root->GetComponent<ui::Panel>()->depth(), 7);
  auto* probe = root->GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  // The template gives the string "3", which is converted to the type of the field.
  EXPECT_EQ(probe->m_Count, 3);
  EXPECT_EQ(probe->m_Name, "x");
  // The same "@" path serves both pointer kinds: a node field takes the node itself, a component
  // field takes the matching component on it.
  EXPECT_EQ(probe->m_Target, root->Find("Box"));
  ASSERT_NE(probe->m_Label, nullptr);
  EXPECT_EQ(probe->m_Label->text(), "hello");
  EXPECT_EQ(probe->awakeCount, 1);
  EXPECT_TRUE(probe->labelSetAtAwake);
  const host::Vec3 p = root->Find("Box")->transform().localPosition();
  EXPECT_FLOAT_EQ(p.x, 10);
  // A single number in "rotation" turns around z.
  EXPECT_FLOAT_EQ(root->Find("Box")->transform().localRotation().z, 90);
  EXPECT_FALSE(root->Find("Hidden")->activeSelf());
  EXPECT_TRUE(root->activeInHierarchy());
}

TEST_F(TemplateTest, RefusesBadTemplatesWholeNamingFileNodeAndReason) {
  struct Case {
    const char* what;
    const char* json;
    const char* expected;  // a part of the error
  };
  const Case cases[] = {
      {"unknown component", R"({"name":"L","children":[{"name":"A","components":[{"type":"NoSuchThing"}]}]})",
       "template 'test.json', node 'A': unknown component 'NoSuchThing'"},
      {"unknown field", R"({"name":"L","components":[{"type":"Probe","m_Nope":1}]})", "no field named \"m_Nope\""},
      {"wrong type", R"({"name":"L","components":[{"type":"Probe","m_Count":{"a":1}}]})", "field 'm_Count'"},
      {"reference to nothing", R"({"name":"L","components":[{"type":"Probe","m_Target":"@Missing"}]})", "no node at \"Missing\""},
      {"reference without @", R"({"name":"L","components":[{"type":"Probe","m_Target":"Box"}]})", "node reference"},
      {"reference to a node without the component",
       R"({"name":"L","components":[{"type":"Probe","m_Label":"@B"}],"children":[{"name":"B"}]})", "has no such component"},
      {"component without type", R"({"name":"L","components":[{"m_Count":1}]})", "needs a \"type\""},
      {"node not an object", R"({"name":"L","children":[3]})", "must be a JSON object"},
      {"bad position", R"({"name":"L","position":[1]})", "bad \"position\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t rootsBefore = world.roots().size();
    std::string error;
    EXPECT_EQ(Make(c.json, &error), nullptr);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // Nothing of a refused template stays in the scene.
    std::size_t live = 0;
    for (auto& r : world.roots()) live += !r->destroyed();
    EXPECT_EQ(live, rootsBefore);
  }
}

// Uses the overload that takes a path instead of parsed JSON; the error has to repeat the path so
// that the caller can find the wrong name.
TEST_F(TemplateTest, AMissingTemplatePathIsReportedAndMakesNothing) {
  std::string error;
  EXPECT_EQ(ui::Templates::Instantiate("Prefabs/UI/NoSuch/Layer", nullptr, &error), nullptr);
  EXPECT_NE(error.find("Prefabs/UI/NoSuch/Layer"), std::string::npos);
  EXPECT_TRUE(world.roots().empty());
}

}  // namespace
