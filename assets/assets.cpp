// The resources of this library are registered by the object files that
// qt_add_resources generates; this file only gives the library a body.
namespace dak_assets { int linked = 1; }
