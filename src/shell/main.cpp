// Filled in by its owner: the viewer's entry point.
int main() { return 0; }
