#pragma once

// What every fuzz target shares: a program folder of its own opened as the process database, the
// input written to a file (the readers read files), a digest of the tables a refused input must
// leave as they were, and the way a broken promise ends the run.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace ApoioFuzz
{

// Copies the prepared program folder (TORV_FUZZ_PASTA, made by tests/fuzz/preparar.sh; the
// delivered database when unset) into a temporary folder and opens its database. Called once, from
// LLVMFuzzerInitialize.
void Iniciar(int *argc, char ***argv);
// The copy's folder.
QString Pasta();
// Writes the input into a file of that name in a work folder and gives its path.
QString GravarEntrada(const uint8_t *dados, size_t tamanho, const QString &nome);
// An archive read by a target, written from the input in one of two forms chosen by its first
// byte. Even (a zip begins with an even byte): the input is the archive. Odd: the rest of the input
// lists the entries, each a line "--8<-- NAME" that follows a line break, its bytes up to the next
// such line; the bytes before the first are the archive comment. The entries are packed, stored
// with their checksums, as written at gravadoEm and under the password when one is given, so
// that mutations of their content reach the reader's parsers instead of the zip layer. Gives the
// archive's path.
struct TMontagemZip {
    QString senha;
    // The time the index package seed was written at, which its check files agree with.
    QDateTime gravadoEm = QDateTime(QDate(2025, 1, 2), QTime(8, 30));
};
QString GravarZip(const uint8_t *dados, size_t tamanho, const QString &nome, const TMontagemZip &montagem = {});
// A fresh empty folder under the work folder (its previous content removed).
QString PastaVazia(const QString &nome);

// A digest of every row of the tables whose names start with one of the prefixes (the register
// tables by default), except the ones named; the findings table is always left out: a refused file
// records its findings there.
class TRetrato
{
public:
    explicit TRetrato(const QStringList &excluidas = {}, const QStringList &prefixos = {QStringLiteral("SFGTBG")});
    ~TRetrato();
    TRetrato(const TRetrato &) = delete;
    TRetrato &operator=(const TRetrato &) = delete;
    QString Tirar() const;

private:
    // An attachment of its own, through the engine's C interface: its statement is prepared once
    // (preparing costs far more than running it over the small tables of a fuzz run) and each
    // digest runs in a new transaction, which sees what the reader committed.
    struct TConexao;
    std::unique_ptr<TConexao> m_conexao;
};

// The promise of a load that either stores its file or changes nothing: the digest taken after
// each accepted input is what a refused one must leave.
class TTudoOuNada
{
public:
    explicit TTudoOuNada(const QStringList &excluidas = {}, const QStringList &prefixos = {QStringLiteral("SFGTBG")});
    void Aceito();                   // the input was stored: the new state is the reference
    void Recusado(const char *oQue); // Falhar when the tables changed
private:
    TRetrato m_retrato;
    QString m_antes;
};

// Ends the run with the broken promise and the input's code, which libFuzzer then saves.
[[noreturn]] void Falhar(const QString &promessa);
// Falhar unless the code is one of the accepted ones.
void ExigirCodigo(const QString &codigo, const QStringList &aceitos, const char *oQue);

} // namespace ApoioFuzz
