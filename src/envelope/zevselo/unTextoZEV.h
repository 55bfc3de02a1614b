#pragma once

#include <string>

// Text at the library's boundary: UTF-16 in the exports, UTF-8 inside; the reason of the last
// failure of each thread.
namespace TextoZEV
{

// False for NULL or a broken surrogate pair.
bool Utf16ParaUtf8(const char16_t *texto, std::string &saida);
// Invalid sequences become U+FFFD.
std::u16string Utf8ParaUtf16(const std::string &texto);
bool Utf8Valido(const std::string &texto);
// A zero-terminated copy the caller frees with LiberaTexto.
char16_t *Copia(const std::u16string &texto);

// Backslash, tab, CR and LF as \\ \t \r \n, so a value fits one tab-separated line.
std::string Escapar(const std::string &texto);
// False for an unknown escape or a lone backslash at the end.
bool Desescapar(const std::string &texto, std::string &saida);

// Records why the current call fails and returns its code, so a failure is one line.
int Falha(int codigo, const std::string &motivo);
void LimparFalha();
const char16_t *UltimaFalha();

} // namespace TextoZEV
