// The built LV2 bundle declares the plug-in's editor as an X11 UI in the plug-in's own binary,
// and lilv still loads the bundle with it.

#include <lilv/lilv.h>
#include <lv2/ui/ui.h>

#include <gtest/gtest.h>

#include <string>

namespace
{

// Set from the first argument left after gtest's own flags; stays empty when no bundle folder is
// given, which fails the test at once.
std::string bundleDirectory;
const char* const pluginUri = "https://github.com/nubochord/nuboChord2";

TEST (Lv2Ui, BundleDeclaresAnX11UiInThePluginBinary)
{
    ASSERT_FALSE (bundleDirectory.empty()) << "usage: nubo_lv2_ui <bundle folder>";

    auto* world = lilv_world_new();
    // Lilv expects a bundle URI to be a directory URI ending in a slash, hence the appended "/".
    auto* bundle = lilv_new_file_uri (world, nullptr, (bundleDirectory + "/").c_str());
    lilv_world_load_bundle (world, bundle);

    auto* uri = lilv_new_uri (world, pluginUri);
    const auto* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);
    ASSERT_NE (plugin, nullptr);
    EXPECT_TRUE (lilv_plugin_verify (plugin));

    auto* uis = lilv_plugin_get_uis (plugin);
    ASSERT_NE (uis, nullptr);
    // Exactly one UI is required, so the first entry is the one checked below.
    ASSERT_EQ (lilv_uis_size (uis), 1u);

    const auto* ui = lilv_uis_get (uis, lilv_uis_begin (uis));
    EXPECT_EQ (std::string (lilv_node_as_uri (lilv_ui_get_uri (ui))), std::string (pluginUri) + ":UI");

    auto* x11 = lilv_new_uri (world, LV2_UI__X11UI);
    EXPECT_TRUE (lilv_ui_is_a (ui, x11));

    const auto* uiBinary = lilv_ui_get_binary_uri (ui);
    const auto* pluginBinary = lilv_plugin_get_library_uri (plugin);
    ASSERT_NE (uiBinary, nullptr);
    EXPECT_TRUE (lilv_node_equals (uiBinary, pluginBinary));

    // The plugin and ui pointers belong to the world and the UI collection, so only nodes, the
    // collection and the world are freed, the world last.
    lilv_node_free (x11);
    lilv_uis_free (uis);
    lilv_node_free (uri);
    lilv_node_free (bundle);
    lilv_world_free (world);
}

} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // InitGoogleTest has already removed gtest's flags from argv, so argv[1] is the bundle folder
    // even when gtest options precede it.
    if (argc > 1)
        bundleDirectory = argv[1];

    return RUN_ALL_TESTS();
}
