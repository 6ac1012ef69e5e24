/* The shipping module's entry points, shared by the module, the host program and the
 * tests. The host loads libK52904_TB31076.so, calls DBSync once with its open
 * PostgreSQL connection, Ex_F_ExpedicaoNovo each time the user opens the shipping
 * desk, and LibExit before unloading.
 *
 * Every entry point returns 0 on success and non-zero on failure; none lets an error
 * cross into the host. A call out of that order (the desk before DBSync, anything
 * after LibExit) fails and changes nothing; so do DBSync and LibExit while a modal
 * window is open, whose handlers still use the session. The first argument position
 * of DBSync and Ex_F_ExpedicaoNovo and the third of DBSync are the host's and are
 * ignored. */
#ifndef EXPEDICAO_MODULE_EXPORTS_H
#define EXPEDICAO_MODULE_EXPORTS_H

#ifdef __cplusplus
extern "C" {
#endif

#ifdef EXPEDICAO_BUILDING_MODULE
#define EXPEDICAO_EXPORT __attribute__((visibility("default")))
#else
#define EXPEDICAO_EXPORT
#endif

/* Adopts the host's open connection (a PGconn*) given in the second position. The host
 * keeps owning it and must keep it open until LibExit has returned. */
EXPEDICAO_EXPORT int DBSync(void* unused, void* pgconn, void* unused2);
/* Opens the shipping desk; a non-zero flag shows it modally and returns when it closes. */
EXPEDICAO_EXPORT int Ex_F_ExpedicaoNovo(void* unused, unsigned char modal);
/* Closes the desks still open and releases what the module created at load. */
EXPEDICAO_EXPORT int LibExit(void);

/* The same entry points as looked up with dlsym. */
typedef int (*DBSyncFunction)(void*, void*, void*);
typedef int (*Ex_F_ExpedicaoNovoFunction)(void*, unsigned char);
typedef int (*LibExitFunction)(void);

#ifdef __cplusplus
}
#endif

#endif
