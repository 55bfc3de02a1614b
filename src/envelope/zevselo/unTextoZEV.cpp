/*
 * Converts text between the UTF-16 used at the library's C boundary and the UTF-8 used inside it,
 * checks UTF-8, and escapes values so each fits one tab-separated line. It also keeps a per-thread
 * record of why the last call failed. AcrescentarUtf8 and LerUtf8 do the per-code-point work for
 * the conversion functions. Falha writes the thread's buffer, LimparFalha empties it at the start
 * of each call, and UltimaFalha exposes it.
 */
#include "unTextoZEV.h"

#include <algorithm>
#include <cstdint>

namespace TextoZEV
{

namespace
{

// A plain buffer: a thread_local with a destructor would keep the library from ever unloading.
constexpr std::size_t TamanhoFalha = 512;
// Each thread has its own buffer, so one thread's failure never overwrites another's reason. Being
// zero-initialized, it reads as an empty string before any failure.
thread_local char16_t g_falha[TamanhoFalha];

void AcrescentarUtf8(char32_t c, std::string &saida)
{
    // The length is chosen by range, e.g. U+00E9 takes the two-byte branch: 0xC0|(0xE9>>6)=0xC3,
    // then 0x80|(0xE9&0x3F)=0xA9.
    if (c < 0x80) {
        saida += static_cast<char>(c);
    } else if (c < 0x800) {
        saida += static_cast<char>(0xC0 | (c >> 6));
        saida += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        saida += static_cast<char>(0xE0 | (c >> 12));
        saida += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        saida += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        saida += static_cast<char>(0xF0 | (c >> 18));
        saida += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        saida += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        saida += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The code point starting at texto[i], advancing i; U+FFFD (and one byte) for a bad sequence.
char32_t LerUtf8(const std::string &texto, size_t &i, bool &valido)
{
    // i must be below texto.size() on entry; every caller loops while i < size.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(texto[k]); };
    const auto invalido = [&] {
        valido = false;
        ++i;
        return char32_t(0xFFFD);
    };
    const unsigned char b0 = byte(i);
    valido = true;
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    size_t extras = 0;
    char32_t c = 0;
    char32_t minimo = 0;
    if ((b0 & 0xE0) == 0xC0)
        extras = 1, c = b0 & 0x1F, minimo = 0x80;
    else if ((b0 & 0xF0) == 0xE0)
        extras = 2, c = b0 & 0x0F, minimo = 0x800;
    else if ((b0 & 0xF8) == 0xF0)
        extras = 3, c = b0 & 0x07, minimo = 0x10000;
    else
        return invalido();
    // i+extras must be a valid index, e.g. a lead byte 0xC3 as the last byte gives i+1 == size,
    // which is rejected.
    if (i + extras >= texto.size()) // the sequence runs past the end
        return invalido();
    // Each continuation byte adds six bits: C3 A9 gives (0x03<<6)|0x29 = 0xE9.
    for (size_t k = 1; k <= extras; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return invalido();
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, values beyond Unicode and surrogates are not text.
    if (c < minimo || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return invalido();
    i += extras + 1;
    return c;
}

} // namespace

bool Utf16ParaUtf8(const char16_t *texto, std::string &saida)
{
    saida.clear();
    if (!texto)
        return false;
    for (const char16_t *p = texto; *p; ++p) {
        char32_t c = *p;
        // A high surrogate must be followed by a low one. A terminator (0) fails the range test,
        // so the loop never reads past the string. For example, D83D DE00 gives
        // 0x10000+(0x3D<<10)+0x200 = U+1F600.
        if (c >= 0xD800 && c <= 0xDBFF) {
            const char16_t baixo = p[1];
            if (baixo < 0xDC00 || baixo > 0xDFFF)
                return false;
            c = 0x10000 + ((c - 0xD800) << 10) + (baixo - 0xDC00);
            ++p;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
        AcrescentarUtf8(c, saida);
    }
    return true;
}

std::u16string Utf8ParaUtf16(const std::string &texto)
{
    std::u16string saida;
    saida.reserve(texto.size());
    size_t i = 0;
    while (i < texto.size()) {
        bool valido = true;
        const char32_t c = LerUtf8(texto, i, valido);
        // Splits back into a pair: U+1F600 becomes 0xF600, which gives D83D (0xF600>>10 = 0x3D)
        // and DE00 (0xF600&0x3FF = 0x200).
        if (c >= 0x10000) {
            saida += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            saida += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            saida += static_cast<char16_t>(c);
        }
    }
    return saida;
}

bool Utf8Valido(const std::string &texto)
{
    size_t i = 0;
    while (i < texto.size()) {
        bool valido = true;
        LerUtf8(texto, i, valido);
        if (!valido)
            return false;
    }
    return true;
}

char16_t *Copia(const std::u16string &texto)
{
    // Allocated with new[] so that LiberaTexto's delete[] matches it.
    auto *copia = new char16_t[texto.size() + 1];
    texto.copy(copia, texto.size());
    copia[texto.size()] = u'\0';
    return copia;
}

std::string Escapar(const std::string &texto)
{
    std::string saida;
    saida.reserve(texto.size());
    // Tab "a<TAB>b" becomes the four characters a, backslash, t, b, so the line's separators stay
    // unambiguous.
    for (const char c : texto) {
        switch (c) {
        case '\\':
            saida += "\\\\";
            break;
        case '\t':
            saida += "\\t";
            break;
        case '\r':
            saida += "\\r";
            break;
        case '\n':
            saida += "\\n";
            break;
        default:
            saida += c;
        }
    }
    return saida;
}

bool Desescapar(const std::string &texto, std::string &saida)
{
    saida.clear();
    for (size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        // A raw tab, CR or LF in escaped text means the line was split wrongly, so it is refused
        // rather than passed through.
        if (c == '\t' || c == '\r' || c == '\n')
            return false;
        if (c != '\\') {
            saida += c;
            continue;
        }
        if (++i == texto.size())
            return false;
        switch (texto[i]) {
        case '\\':
            saida += '\\';
            break;
        case 't':
            saida += '\t';
            break;
        case 'r':
            saida += '\r';
            break;
        case 'n':
            saida += '\n';
            break;
        default:
            return false;
        }
    }
    return true;
}

int Falha(int codigo, const std::string &motivo)
{
    const std::u16string texto = Utf8ParaUtf16(motivo);
    // At most 511 units plus the terminator. A 600-unit reason is cut to 511, and to 510 if unit
    // 510 is a high surrogate.
    std::size_t tamanho = std::min(texto.size(), TamanhoFalha - 1);
    if (tamanho > 0 && texto[tamanho - 1] >= 0xD800 && texto[tamanho - 1] <= 0xDBFF)
        --tamanho; // never end on half a surrogate pair
    texto.copy(g_falha, tamanho);
    g_falha[tamanho] = u'\0';
    return codigo;
}

void LimparFalha()
{
    g_falha[0] = u'\0';
}

const char16_t *UltimaFalha()
{
    return g_falha;
}

} // namespace TextoZEV
