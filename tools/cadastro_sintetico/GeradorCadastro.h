#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

class TDBUtils;

// The size and the mix of a synthetic register.
struct TTamanhoCadastro {
    int empresas = 200;
    int vinculos = 10000;    // one worker per bond
    int contaDupla = 50;     // one bond in every contaDupla has a second account row
    int alteracaoNome = 97;  // one bond in every alteracaoNome has a name change to confirm
    int nomeConfirmado = 89; // one bond in every nomeConfirmado has a name change already confirmed
    int complemento = 4;     // one bond in every complemento has three months of balance complements
};

// What a generation inserted, table by table.
struct TContagemCadastro {
    int empresas = 0; // the responsible party's row included
    int trabalhadores = 0;
    int vinculos = 0;
    int rescisoes = 0;
    int contas = 0;
    int alteracoes = 0; // every name-change row, the pending ones included
    int alteracoesPendentes = 0;
    int complementos = 0;
};

// A synthetic register for the benchmark programs: a responsible party, its employers, one worker
// per bond, the bonds in every movement state, their rescission rows and their account rows, a
// few bonds with two account rows and a few with the bank's other name of the worker still to be
// confirmed. The same size always gives the same rows. The rows are only meant to be read: they
// do not pass every validation of the program, but every inscription is a CNPJ and every PIS a
// PIS with valid check digits.
namespace GeradorCadastro
{

// Lays out a program folder: BD/TORV.FDB copied from the delivered database modelo and a TORC.ini
// with the SQL log off. False, with the reason in erro, when a file could not be written.
bool PrepararPasta(const QString &pasta, const QString &modelo, QString *erro);

// Makes pasta the program folder and opens its database as the process-wide one, as the program
// does at start-up. False when it could not be opened (the error handler has spoken).
bool Abrir(const QString &pasta);
void Fechar();

// Inserts the register into an open database holding none, in one transaction: a few
// server-side loops instead of one statement per row. A database error is raised.
TContagemCadastro Gerar(TDBUtils &banco, const TTamanhoCadastro &tamanho = {});

// The folder's numbers as one line, for the output of the programs.
QString Descrever(const TContagemCadastro &contagem);

} // namespace GeradorCadastro

// A temporary program folder holding a synthetic register, open as the process-wide database
// while the object lives. Valido() tells whether it was made; Erro() says why not.
class TCadastroSintetico
{
public:
    TCadastroSintetico(const QString &modelo, const TTamanhoCadastro &tamanho = {});
    ~TCadastroSintetico();
    TCadastroSintetico(const TCadastroSintetico &) = delete;
    TCadastroSintetico &operator=(const TCadastroSintetico &) = delete;

    bool Valido() const { return m_valido; }
    const QString &Erro() const { return m_erro; }
    QString Pasta() const { return m_pasta.path(); }
    const TContagemCadastro &Contagem() const { return m_contagem; }
    // Seconds the rows took to insert.
    double SegundosGeracao() const { return m_segundos; }

    // The register a benchmark program measures, its numbers written on the output; null, with
    // the reason on the error output after the program's name, when it could not be made.
    static std::unique_ptr<TCadastroSintetico> Criar(const char *programa, const QString &modelo,
                                                     const TTamanhoCadastro &tamanho);

private:
    QTemporaryDir m_pasta;
    TContagemCadastro m_contagem;
    QString m_erro;
    double m_segundos = 0;
    bool m_valido = false;
};
