#pragma once

#include "BaseTeste.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <functional>
#include <zip.h>

// A program folder with the built sealing library in it, and a working folder (with a space in
// its name, as the program's own have) where envelopes are made and opened.
class TTesteEnvelope : public TBaseTeste
{
protected:
    void SetUp() override
    {
        TBaseTeste::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(QFile::copy(QStringLiteral(TORV_ZEVSELO), Pasta() + QStringLiteral("/libzevselo.so")));
        ASSERT_TRUE(QDir().mkpath(Trabalho()));
    }

    // Takes the library out of the program folder.
    void SemBiblioteca() const { ASSERT_TRUE(QFile::remove(Pasta() + QStringLiteral("/libzevselo.so"))); }

    QString Trabalho() const { return Pasta() + QStringLiteral("/Arquivos/Guia Rescisoria"); }
    QString NoTrabalho(const QString &nome) const { return QDir(Trabalho()).filePath(nome); }

    static void Gravar(const QString &caminho, const QByteArray &dados)
    {
        QFile arquivo(caminho);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly)) << caminho.toStdString();
        ASSERT_EQ(arquivo.write(dados), dados.size());
    }

    static QByteArray Ler(const QString &caminho)
    {
        QFile arquivo(caminho);
        return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
    }

    // Bytes of every value, so a change of line end, encoding or a zero byte would show.
    static QByteArray Binario(int tamanho)
    {
        QByteArray dados(tamanho, '\0');
        for (int i = 0; i < tamanho; ++i)
            dados[i] = static_cast<char>((i * 7919 + i / 256) & 0xFF);
        return dados;
    }

    // Where the bytes of member NOME start in the archive, and how many; (-1, 0) when absent.
    static QPair<qsizetype, qsizetype> DadosDoMembro(const QByteArray &zip, const QByteArray &nome)
    {
        const auto u16 = [&](qsizetype o) { return qsizetype(quint8(zip[o]) | quint8(zip[o + 1]) << 8); };
        const auto u32 = [&](qsizetype o) { return u16(o) | u16(o + 2) << 16; };
        qsizetype pos = 0;
        while (pos + 30 <= zip.size() && zip.mid(pos, 4) == QByteArray("PK\x03\x04", 4)) {
            const qsizetype tamanho = u32(pos + 18);
            const qsizetype n = u16(pos + 26);
            const qsizetype m = u16(pos + 28);
            if (zip.mid(pos + 30, n) == nome)
                return {pos + 30 + n + m, tamanho};
            pos += 30 + n + m + tamanho;
        }
        return {-1, 0};
    }

    // Changes the archive through libzip, which writes it back well formed (and keeps its comment).
    static void Reescrever(const QString &caminho, const std::function<void(zip_t *)> &mudanca)
    {
        int erro = 0;
        zip_t *zip = zip_open(QFile::encodeName(caminho).constData(), 0, &erro);
        ASSERT_NE(zip, nullptr) << erro;
        mudanca(zip);
        ASSERT_EQ(zip_close(zip), 0) << zip_strerror(zip);
    }

    // A source of bytes that libzip frees when done.
    static zip_source_t *Fonte(zip_t *zip, const QByteArray &dados)
    {
        void *copia = malloc(static_cast<size_t>(dados.size()) + 1);
        memcpy(copia, dados.constData(), static_cast<size_t>(dados.size()));
        return zip_source_buffer(zip, copia, static_cast<zip_uint64_t>(dados.size()), 1);
    }

    // Replaces text in the seal member, which libzip then writes back with a right checksum.
    static void TrocarNoSelo(zip_t *zip, const QByteArray &de, const QByteArray &para)
    {
        const zip_int64_t i = zip_name_locate(zip, "ZEVSelo/selo.txt", 0);
        ASSERT_GE(i, 0);
        zip_file_t *membro = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        ASSERT_NE(membro, nullptr);
        QByteArray selo(4096, '\0');
        selo.resize(zip_fread(membro, selo.data(), static_cast<zip_uint64_t>(selo.size())));
        zip_fclose(membro);
        ASSERT_TRUE(selo.contains(de)) << selo.toStdString();
        selo.replace(de, para);
        ASSERT_EQ(zip_file_replace(zip, static_cast<zip_uint64_t>(i), Fonte(zip, selo), 0), 0);
    }

    static QByteArray Membro(const QString &caminho, const char *nome)
    {
        int erro = 0;
        zip_t *zip = zip_open(QFile::encodeName(caminho).constData(), ZIP_RDONLY, &erro);
        if (!zip)
            return QByteArray();
        QByteArray dados;
        zip_stat_t info;
        if (zip_stat(zip, nome, 0, &info) == 0) {
            dados.resize(static_cast<qsizetype>(info.size));
            zip_file_t *membro = zip_fopen(zip, nome, 0);
            if (!membro || zip_fread(membro, dados.data(), info.size) != static_cast<zip_int64_t>(info.size))
                dados.clear();
            if (membro)
                zip_fclose(membro);
        }
        zip_discard(zip);
        return dados;
    }
};
