// Earlier forms of calculations and builders, kept beside the live code.
namespace { [[maybe_unused]] int kept_placeholder = 0; }
