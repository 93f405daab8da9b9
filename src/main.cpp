/*
 * Hands the command line to KurvexMain and exits with its result.
 */
#include "launch/kurvex_main.h"

int main(int argc, char** argv) { return KurvexMain(argc, argv); }
