// The stagmire executable. The command line and runners land with the start-up work.
int main() { return 0; }
