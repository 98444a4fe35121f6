// Filled in by its owner: registers the family with RegisterControlFamily.
void registerInputFamily() {}
