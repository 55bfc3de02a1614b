#pragma once

#include "unChaveVinculo.h"
#include "unNegocio.h"

#include <QString>
#include <QVector>
#include <memory>

class TCalculo;
class TRescisao;
class TVinculo;

// The balance complements of a bond (SFGTBG07_COMPLEMENTO_SALDO): fund deposits of past months
// that never reached the worker's account. Each row gives a competence and the remuneration of
// that month; the deposit that should have been made is computed here, converted to the present
// currency and updated with interest, and the bond's total VR_DEPOSITO_CMPLO_SALDO in
// SFGTBG06_INFORMACAO_RESCISAO is kept in step with the stored rows.
// The bond key fields (TipoInscricao, Inscricao, PIS, Categoria, DataAdmissao) come from
// TChaveVinculo.
class TComplementoSaldo : public TNegocio, public TChaveVinculo
{
public:
    // Reads the deposit rate table.
    TComplementoSaldo();
    ~TComplementoSaldo() override;

    double Deposito = 0.0;
    double Remuneracao = 0.0;
    QString NumeroComplemento; // an integer
    QString Mes;               // two digits
    QString Ano;               // four digits

    void Inicializar() override;
    void LiberarObjetos() override;
    void CarregarCampos() override;

    TChaveVinculo Chave() const;
    void DefinirChave(const TChaveVinculo &chave);

    // The bond and its rescission data, loaded by this record's key while Carregar is set.
    TVinculo &Vinculo();
    TRescisao &Rescisao();

    // The calculation whose interest index the deposits take (not owned; it must outlive this
    // record). Without one, a calculation of its own is made on the first deposit computed.
    void DefinirCalculo(TCalculo *calculo) { m_calculoExterno = calculo; }

    // Rows of the bond (a bond without complements gives one row with empty complement columns);
    // "0144" and false on a database failure.
    bool ListarPorVinculo();
    // The same, of this record's complement number.
    bool ListarPorComplemento();
    bool ExisteComplemento();

    // The deposit of the current complement; -1 when it cannot be computed (an interest index
    // that the imported tables lack, no edict date loaded, an invalid competence).
    double CalcularDeposito();
    // Computes the deposit and inserts (updates) the row: "0372" when the deposit cannot be
    // computed, "0144" on a database failure; false in both cases, with nothing stored.
    bool Gravar();
    bool Alterar();
    // Deletes the current complement, or every complement of the bond; then, when asked, the
    // bond's total. A database failure sets "0144" and is raised again. The rows deleted.
    int Excluir(bool todosDoVinculo, bool atualizarTotal);
    // The bond's total from its rows (null without rows). "0144" and raised on failure. The
    // rescission rows changed (0 when the bond has none).
    int AtualizarTotal();
    // The totals of every bond that has rescission data and complements, of the employer when
    // tipo and inscricao are not negative, of the bond when pis is not negative too (a bond given
    // without its employer is matched by PIS, category and admission). A total of 0 is written as
    // null. One statement; a database failure is raised.
    static void AtualizarTotais(int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao);
    // Recomputes the deposit of every complement of the bonds taking part or out of the collection
    // (states 0 and 1), of the employer when tipo and inscricao are not negative and of the worker
    // when pis is not negative: one read, the deposits computed in memory, the changes written in
    // one prepared statement. Complements whose deposit cannot be computed keep their stored one;
    // their number is returned, with "0372" in Mensagem when there are any. A database failure is
    // raised.
    int RecalcularTodos(int tipo, qint64 pis, qint64 inscricao);

    bool ValidarPermissao();                     // "0277"
    bool ValidarCompetencia(bool permitirVazia); // "0034", "0102", "0395", "0411"
    bool ValidarRemuneracao();                   // "0355", "0356"

private:
    struct TAliquota {
        int categoria = 0;
        int ano = 0;
        int mes = 0;
        double percentual = 0.0;
    };

    void CarregarAliquotas();
    TCalculo &Calculo();
    // The deposit of a competence of a bond, with the interest index of the given calculation (of
    // this record's own when null); -1 when it cannot be computed.
    double DepositoDe(int categoria, int ano, int mes, double remuneracao, TDateTime dataOpcao, TCalculo *calculo);
    double Aliquota(int categoria, TDateTime competencia) const;
    bool Listar(const QString &condicao, const QString &ordem);
    QString CondicaoLinha() const;
    bool Falha(const char *codigo);

    QVector<TAliquota> m_aliquotas;
    std::unique_ptr<TVinculo> m_vinculo;
    std::unique_ptr<TRescisao> m_rescisao;
    std::unique_ptr<TCalculo> m_calculo;
    TCalculo *m_calculoExterno = nullptr;
};
