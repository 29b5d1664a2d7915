// dropmend: the drop-file converter.
int main() { return 0; }
