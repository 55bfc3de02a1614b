#pragma once

#include "unChaveVinculo.h"
#include "unNegocio.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <array>
#include <memory>

class TVinculo;

// A worker seen through one of the worker's bonds: each row of its queries is one (worker, bond)
// pair. It checks the worker's personal data and is the class that writes workers, bonds and the
// bonds' rescission data (SFGTBG03, SFGTBG04, SFGTBG06).
class TTrabalhador : public TNegocio
{
public:
    TTrabalhador();
    ~TTrabalhador() override;

    QString PIS;           // eleven digits
    QString GrauInstrucao; // "01" to "13"
    QString Nome;
    QString CTPS;
    QString SerieCTPS;
    int Sexo = 0; // 1 "Masculino", 2 "Feminino"
    TDateTime DataNascimento = DataVazia;
    QString CPF; // eleven digits; empty when not informed

    void Inicializar() override;
    void LiberarObjetos() override;
    void CarregarCampos() override;

    // The bond of the current row, created on first use. Its Trabalhador is this worker.
    TVinculo &Vinculo();

    bool ValidarPIS();                        // "0109", "109"
    bool ValidarGrauInstrucao();              // "0071", "0072"
    bool ValidarNome();                       // "0093"; keeps the name trimmed
    bool ValidarCTPS(bool zeroProibido);      // "0098", "0099", "0100"
    bool ValidarSerieCTPS(bool zeroProibido); // "0120", "0118", "0119"
    bool ValidarSexo();                       // "0121", "0122"
    bool ValidarDataNascimento();             // "0329", "0055", "0053"
    bool ValidarCPF();                        // "0038"

    // True (and "0208") when the bond of Vinculo() is already stored: the opposite of a check.
    bool ExisteVinculo();

    // Loads the worker through that bond; "0144" and raises again on a database failure.
    bool LocalizarVinculoTrabalhador(int tipo, const QString &inscricao, TDateTime admissao, int categoria,
                                     const QString &pis);
    // Loads the bonds of that PIS; false with "0144" on a database failure.
    bool LocalizarPIS(const QString &pis);
    // The name on the row of that PIS in the current result; empty when none.
    QString NomePorPIS(const QString &pis);
    // Every (worker, bond) pair by name; true with rows.
    bool ListarTrabalhadores();
    // The pairs whose name contains the text; true with rows.
    bool LocalizarPorNome(const QString &parte);
    // The pairs whose bond takes part in the collection, in the order of the bonds' own listing
    // (employer, PIS, admission, category); true with rows.
    bool ListarEmMovimento();
    // The pairs of one employer that have rescission data, with the employer's NO_RAZAO_SOCIAL.
    bool ListarDaEmpresa(const QString &tipo, const QString &inscricao);

    // Stores a new bond with its rescission data and the worker (inserted, or rewritten with the
    // new personal data when the PIS is known). "0208" when the bond exists. All or nothing.
    bool Gravar();
    // The same for a caller that read the register already and knows the bond is new and whether
    // the worker is stored: no look-up before the writes.
    bool GravarNovo(bool trabalhadorCadastrado);
    // Rewrites the worker and, unless soTrabalhador, the bond and its rescission data; the bond's
    // inconsistency flag goes back to 'N'. All or nothing: false with "0144", nothing changed,
    // when one of those rows is not stored (its update changed no row).
    bool Alterar(bool soTrabalhador);
    // The same rewrite for a caller that rewrites many (the payroll import): each row's values are
    // gathered per statement and sent by GravarAlteracoes, one prepared statement each.
    enum class TTabelaAlterada { Trabalhador, Vinculo, Rescisao };
    using TAlteracoes = std::array<QVector<QVector<QVariant>>, 3>;
    void AcrescentarAlteracao(TAlteracoes &lote, bool soTrabalhador);
    // Sends and empties the gathered rows; a database failure is raised. False when some row's
    // update changed no stored row.
    static bool GravarAlteracoes(TDBUtils &banco, TAlteracoes &lote);
    static const QString &SqlAlteracao(TTabelaAlterada tabela);
    // Deletes the bond (or, with empresaInteira, every bond of its employer) with its accounts,
    // complements, rescission data and register changes, then the workers left without bonds.
    bool Excluir(bool empresaInteira);
    // Deletes the bonds that satisfy the condition and every row that hangs on them.
    static void ExcluirVinculos(TDBUtils &banco, const QString &condicao);
    static void ExcluirTrabalhadoresSemVinculo(TDBUtils &banco);

    // Sets the bond's rescission balance from its accounts of PIS situation 1 (origin 'C' when the
    // accounts hold a balance, else 'N'). Nothing happens unless the key is complete.
    bool AtualizarSaldoRescisorio(int tipo, int categoria, TDateTime admissao, qint64 pis, qint64 inscricao);
    // That refresh as one UPDATE of the rescission rows (prefix RESC.) that satisfy the condition.
    static QString SqlAtualizacaoSaldo(const QString &condicao);
    // The same for every bond of one employer that is not closed nor processed and whose balance
    // comes from the bank or that has accounts: an employer-informed balance is kept.
    bool AtualizarSaldosRescisorios(int tipo, qint64 inscricao);

    // The published PIS/PASEP check: "" when valid, else the message code.
    static QString ConferirPIS(const QString &pis);
    // The published CPF check digits: "" when valid (or blank), else "0038".
    static QString ConferirCPF(const QString &cpf);

private:
    // Empties the CTPS number and series when the bond's category carries no work card.
    void AplicarRegraCTPS();
    TChaveVinculo ChaveVinculo() const;
    void GravarTrabalhador(bool existe);
    void GravarVinculo();
    void GravarRescisao();
    bool Consultar(const QString &resto);

    std::unique_ptr<TVinculo> m_vinculo;
    QHash<int, bool> m_categoriaSemCTPS; // read once per category while this record lives
};
