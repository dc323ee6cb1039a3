// placeholder until the first module of this layer lands
namespace { [[maybe_unused]] int ui_kit_placeholder = 0; }
