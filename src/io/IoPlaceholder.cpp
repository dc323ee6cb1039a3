// The file readers and writers without Qt Widgets start here.
namespace { [[maybe_unused]] int io_placeholder = 0; }
