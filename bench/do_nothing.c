/* The baseline of the process benchmarks: a process that starts and ends. */
int main(void) { return 0; }
