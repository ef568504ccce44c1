// The maker's gzip decoder as the trade-service library calls it.
#pragma once

// Inflates `compressedLength` bytes of a gzip stream (a zlib stream is also taken) into a new
// buffer allocated with new[]; the caller releases it with delete[]. Returns nonzero with
// *out and *outLength set on success; 0, *out null and *outLength 0 when the input is empty,
// damaged or truncated. Concatenated gzip members are inflated one after the other.
int Jorl2A(int compressedLength, const void* compressed, char** out, int* outLength);
// Jorl2A that refuses (returns 0) a stream that inflates to more than maxLength bytes, and
// stops inflating as soon as it does.
int Jorl2ALimit(int compressedLength, const void* compressed, int maxLength, char** out, int* outLength);
