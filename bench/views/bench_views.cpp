// An empty program: it does nothing and exits with status 0.
int main() {}
