/* The entry-point header compiled as C, as the installer's own code would include it. */
#include <qsetup.h>
#include <stddef.h>

size_t standaloneValueOffsetSeenFromC(void) {
    return offsetof(SetupParameters, standaloneValue);
}

size_t setupParametersSizeSeenFromC(void) {
    return sizeof(SetupParameters);
}
