// tumbla: the door game.
int main() { return 0; }
