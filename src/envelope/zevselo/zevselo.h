/*
 * libzevselo: the sealing library of the transmission envelope.
 *
 * An envelope is a zip archive that holds
 *   - the component files, each under its bare file name, in the order they were inserted;
 *   - "ZEVSelo/selo.txt": the seal properties, one per line, "INDEX<TAB>NAME<TAB>VALUE" in UTF-8
 *     (backslash, tab, CR and LF escaped as \\ \t \r \n), after the header line
 *     "ZEVSelo propriedades 1", ordered by index and then by name;
 *   - "ZEVSelo/chave.pem": the public Ed25519 key of the installation that sealed it;
 *   - as the archive comment, "ZEVSelo-Ed25519:" followed by the signature in 128 lowercase hex
 *     digits.
 * The signature covers this canonical byte sequence (n = 8-byte big-endian length, then the bytes):
 *   "ZEVSelo assinatura 1\n"
 *   4-byte count of components; per component, in archive order: n name, SHA-256 of its bytes,
 *     8-byte size
 *   4-byte count of properties; per property, in file order: n name, 4-byte index, n value
 *   n public-key member
 *   SHA-256 of the whole archive as written before the comment was added (comment length 0)
 * so a changed byte anywhere in the file, a component missing, added or replaced, a property
 * changed, a damaged signature or another public key makes ValidaEnvelope fail. The public key
 * travels with the envelope: the seal proves the envelope is whole as its installation made it.
 *
 * The key pair of the installation is created on the first envelope written, in the folder
 * "ZEVSelo" beside this library file (the program folder): "chave-privada.pem" (PKCS#8, mode 0600,
 * folder mode 0700). Losing it only means the next envelopes carry a new public key.
 *
 * Every string is UTF-16 and zero-terminated. Every function returns 0 on success and one of the
 * ZEV_ERRO_ codes below otherwise (CriaEnvelopadorHandle returns the handle, 0 on failure).
 * A NULL pointer, an empty path, a missing or damaged file is reported, never a crash. Calls are
 * serialized inside the library, so any thread may call it.
 *
 * Start mode (IniciaEnvelopador):
 *   0  read only: handles read, validate and extract; AtualizaMudancasEmEnvelope may not write.
 *   1  read and write: handles may also write (and so seal) envelopes.
 * The working folder must exist; relative paths given to a handle are taken from it (and those
 * given to ValidaEnvelope and DescreveEnvelope from the folder of the last start). The mode and
 * the folder are copied into each handle created afterwards, so handles stay independent.
 *
 * InsereArquivo modes:
 *   3  insert the file at ARQUIVO (path) as a component named after its file name, replacing a
 *      component of that name; TEXTO is not used. The bytes are read at once.
 *   5  extract the component named ARQUIVO (from the list CarregaListaDeArquivos loaded) into the
 *      folder TEXTO, replacing a file of that name; the file appears whole or not at all.
 *
 * AtualizaMudancasEmEnvelope options, each 0 or 1:
 *   opcao1  1 refuses to replace a file already at CAMINHO; 0 replaces it.
 *   opcao2  1 writes the handle's components and seal properties to CAMINHO as a new sealed
 *           envelope (start mode 1 only; at least one component); 0 writes nothing (the call only
 *           checks the handle, as after reading an envelope).
 *   opcao3  1 compresses the components (deflate); 0 stores them as they are.
 * The envelope is written to a temporary file beside CAMINHO and renamed over it, so a failure
 * leaves any previous file as it was.
 *
 * Seal properties are identified by name; the index is kept and signed with the value (the order
 * of a business-info field). EscreveSeloDeEnvio of an existing name replaces its value and index.
 * LeSeloDeEnvio with index 0 reads the property by its name alone; a positive index must also be
 * the one it was written with.
 */
#ifndef ZEVSELO_H
#define ZEVSELO_H

#ifdef __cplusplus
extern "C" {
#else
#include <uchar.h>
#endif

#define ZEV_EXPORTA __attribute__((visibility("default")))

enum {
    ZEV_OK = 0,
    ZEV_ERRO_ARGUMENTO = 1,   /* NULL or empty argument, unknown mode or option */
    ZEV_ERRO_HANDLE = 2,      /* unknown handle, or no IniciaEnvelopador before */
    ZEV_ERRO_ARQUIVO = 3,     /* a file or folder cannot be read: missing, unreadable, too large */
    ZEV_ERRO_FORMATO = 4,     /* not an envelope: damaged archive, seal members missing or malformed */
    ZEV_ERRO_SELO = 5,        /* the seal does not hold: the signature does not match the content */
    ZEV_ERRO_COMPONENTE = 6,  /* no component of that name, or a name that cannot be a component */
    ZEV_ERRO_PROPRIEDADE = 7, /* no seal property of that name (and index) */
    ZEV_ERRO_GRAVACAO = 8,    /* a file cannot be written, or exists and may not be replaced */
    ZEV_ERRO_CHAVE = 9,       /* the installation key pair cannot be created or read */
    ZEV_ERRO_MODO = 10,       /* writing asked of a read-only handle, or nothing to write */
    ZEV_ERRO_INTERNO = 11     /* out of memory or an unexpected failure */
};

ZEV_EXPORTA int IniciaEnvelopador(int modoInicio, const char16_t *pastaTrabalho);
ZEV_EXPORTA int CriaEnvelopadorHandle(void);
ZEV_EXPORTA int ValidaEnvelope(const char16_t *caminho);
ZEV_EXPORTA int CarregaListaDeArquivos(int handle, const char16_t *caminho);
ZEV_EXPORTA int CarregaDadosSelo(int handle, const char16_t *caminho);
/* *valor receives a string the caller frees with LiberaTexto (NULL on failure). */
ZEV_EXPORTA int LeSeloDeEnvio(int handle, const char16_t *nome, int indice, char16_t **valor);
ZEV_EXPORTA int EscreveSeloDeEnvio(int handle, const char16_t *nome, int indice, const char16_t *valor);
ZEV_EXPORTA int InsereArquivo(int handle, const char16_t *arquivo, int modo, const char16_t *texto);
ZEV_EXPORTA int AtualizaMudancasEmEnvelope(int handle, const char16_t *caminho, int opcao1, int opcao2, int opcao3);

/* Frees a string this library returned; NULL is accepted. */
ZEV_EXPORTA void LiberaTexto(char16_t *texto);
/* Ends a handle and frees its state; an unknown handle is ignored. */
ZEV_EXPORTA void LiberaEnvelopadorHandle(int handle);
/* Describes the envelope at CAMINHO: *descricao receives lines (freed with LiberaTexto)
 *   "componente<TAB>NAME<TAB>SIZE" and "propriedade<TAB>INDEX<TAB>NAME<TAB>VALUE" (value escaped
 *   as in the seal member). Returns 0 when the seal holds, ZEV_ERRO_SELO when the archive can be
 *   read but the seal does not hold (the description is still given), another code otherwise
 *   (*descricao NULL). */
ZEV_EXPORTA int DescreveEnvelope(const char16_t *caminho, char16_t **descricao);
/* Why the last failing call of this thread failed, in words; valid until the next call of the
 * thread. Never NULL. */
ZEV_EXPORTA const char16_t *DescricaoUltimoErro(void);

/* The types of the exports, for callers that look them up by name. */
typedef int (*ZevIniciaEnvelopador)(int, const char16_t *);
typedef int (*ZevCriaEnvelopadorHandle)(void);
typedef int (*ZevValidaEnvelope)(const char16_t *);
typedef int (*ZevCarregaListaDeArquivos)(int, const char16_t *);
typedef int (*ZevCarregaDadosSelo)(int, const char16_t *);
typedef int (*ZevLeSeloDeEnvio)(int, const char16_t *, int, char16_t **);
typedef int (*ZevEscreveSeloDeEnvio)(int, const char16_t *, int, const char16_t *);
typedef int (*ZevInsereArquivo)(int, const char16_t *, int, const char16_t *);
typedef int (*ZevAtualizaMudancasEmEnvelope)(int, const char16_t *, int, int, int);
typedef void (*ZevLiberaTexto)(char16_t *);
typedef void (*ZevLiberaEnvelopadorHandle)(int);
typedef int (*ZevDescreveEnvelope)(const char16_t *, char16_t **);
typedef const char16_t *(*ZevDescricaoUltimoErro)(void);

#ifdef __cplusplus
}
#endif

#endif
