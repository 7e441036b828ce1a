#pragma once
// The sub-commands of vkissue, each registered on the app by its own function.

namespace CLI {
class App;
}

namespace vk::issue {

void RegisterBuild(CLI::App& app);
void RegisterList(CLI::App& app);
void RegisterUnpack(CLI::App& app);
void RegisterCompress(CLI::App& app);
void RegisterDecompress(CLI::App& app);

}  // namespace vk::issue
