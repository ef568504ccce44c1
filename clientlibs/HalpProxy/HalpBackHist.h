// Back-history downloads: the K-line bars of every symbol of an exchange and symbol type, one
// frequency at a time, from the quote server into the history folder, as
// <folder>/<exchange>/<frequency>/<symbol>.csv with one bar a line,
// "date,time,open,high,low,close,volume,amount" (prices scaled as the server scales them). A
// symbol's file is written through a temporary file renamed when it is whole, so a download that
// fails or is aborted leaves the file before it as it was.
//
// A job is made, its items (one per symbol) executed by index, and released, all on one thread of
// the caller's (a worker: an item may take the server a while); HalpBackHistAbort may be called
// from any other thread and makes a running HalpBackHistExec return, and every later one fail.
// Taking the data source away waits for a running item's call into it; the jobs of a source
// that went download nothing more (their items fail) and are still released by the caller.
#pragma once
#include "platform/windows.h"

// The history folder (POSIX); NULL or empty: <data root>/HistData, the default.
void HalpSetBackHistFolder(LPCSTR szFolder);
// A job over the symbols of an exchange and symbol type, in the server's order; a sub-type text
// that is a number keeps those of that sub-type only. Non-zero with *ppJob and *pCount (0 when
// no symbol fits); 0 (NULL, 0) without a source, for a frequency the server does not keep
// (1 minute, 2 day, 3 week, 4 month), a sub-type that is no number, or a NULL out argument.
// nDataSet and szReserved are taken and not used.
int HalpNewBackHistObj(int nExch, int nSymbolType, int nDataSet, int nFreq, LPCSTR szReserved, void** ppJob,
                       int* pCount, LPCSTR szSubType);
// Downloads item nIndex (0 .. count-1) of a job. Non-zero when the item's file is whole; 0 for a
// job that is not live or was aborted, an index out of the job, a symbol the server keeps no
// history of, or a file that cannot be written.
int HalpBackHistExec(void* pJob, int nIndex);
// Releases a job (the other arguments are the job's own and are not checked). 0 for a job that
// is not live.
int HalpReleaseBackHistObj(int nExch, int nSymbolType, int nDataSet, int nFreq, LPCSTR szReserved, void* pJob);
// Aborts a job (any thread); 0 for a job that is not live.
int HalpBackHistAbort(void* pJob);
