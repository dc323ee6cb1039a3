// The one-time migration of the previous version's data starts here.
namespace { [[maybe_unused]] int migration_placeholder = 0; }
