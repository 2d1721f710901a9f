/*
 * The five entry points of libqsetup.so, called by the product's installer.
 *
 * The installer loads the library by name with dlopen and looks the entry points up by name.
 * Every entry point but RUNOPTIONSDLG returns 1 for success and 0 for failure; RUNOPTIONSDLG
 * returns 0 when its dialog ran and 1 when it could not. Call them from one thread at a time:
 * the library keeps one state per process (the current profile, the startup option table and
 * the dialog state), and that state is kept from one call to the next.
 *
 * ELF has no ordinals; the numbers the entry points carry on the installer's side are kept in
 * the comments below.
 */
#ifndef QSETUP_H
#define QSETUP_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/*
 * The installer's block of twelve text pointers, in this order. The buffers belong to the
 * installer; the library copies the pointers at the start of WRITEOPTIONS and RUNOPTIONSDLG and
 * writes results straight into the buffers, cut to the sizes given here.
 *
 *   directoryFlag     in       first character "0": the installation directory is locked
 *   modeDigit         in       first character is the install mode digit
 *   sourceDirectory   in       the directory the installation is made from
 *   targetDirectory   in, out  the installation directory (256 bytes); WRITEOPTIONS moves the
 *                              three log files into it
 *   spare             -        passed, never used
 *   profileName       in       file name of the profile that holds the startup options
 *   moduleName        in       the name the library is loaded under, e.g. "libqsetup.so"
 *   dialogResult      out      "Ok" or "Cancel" (at least 7 bytes)
 *   netViewChange     out      "No Change", "Added" or "Removed" (at least 10 bytes)
 *   timeStamp         out      local time as "%H:%M %B %d %Y" (256 bytes)
 *   chosenSignalling  out      "Simple", "Smart" or "none" (at least 7 bytes)
 *   standaloneValue   in       stored in section "Ups" under key "Standalone" (up to 255 chars)
 */
typedef struct SetupParameters {
    char *directoryFlag, *modeDigit, *sourceDirectory, *targetDirectory, *spare, *profileName,
        *moduleName, *dialogResult, *netViewChange, *timeStamp, *chosenSignalling, *standaloneValue;
} SetupParameters;

/* Ordinal 1. Writes the startup options into profileName: 1 written, 0 the profile cannot be
 * opened or a write failed (the rows before the failing one stay written). */
int32_t WRITEOPTIONS(SetupParameters* parameters);

/* Ordinal 2. Shows the startup dialog; ownerWindow is the owner's native window id, 0 for
 * none. 0 the dialog ran (dialogResult tells how it was closed), 1 it could not. */
int32_t RUNOPTIONSDLG(uintptr_t ownerWindow, SetupParameters* parameters);

/* Ordinal 3. Closes the current profile, if any. Always 1. */
int32_t END(void);

/* Ordinal 4. Writes one value into the current profile: 1 written, 0 no current profile, a
 * null argument, or the write failed. */
int32_t SET(const char* section, const char* key, const char* value);

/* Ordinal 5. Makes fileName the current profile, closing the one before: 1 done (also for a
 * file that does not exist; SET on it then gives 0), 0 for a null name or no memory. */
int32_t INIT(const char* fileName);

#ifdef __cplusplus
}
#endif

#endif /* QSETUP_H */
