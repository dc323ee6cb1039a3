// placeholder until the first module of this layer lands
namespace { [[maybe_unused]] int core_placeholder = 0; }
