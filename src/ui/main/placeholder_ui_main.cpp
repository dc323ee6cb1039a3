// placeholder until the first module of this layer lands
namespace { [[maybe_unused]] int ui_main_placeholder = 0; }
