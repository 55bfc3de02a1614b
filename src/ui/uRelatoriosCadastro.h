#pragma once

#include "unListagemCadastro.h"
#include "unRelatorio.h"

#include <QDialog>
#include <QList>

class QPushButton;
class QTableWidget;

// "Selecionar Empresas": the registered employers, of which the user picks those whose workers
// the report lists (several rows may be selected; "&Selecionar Todas" takes them all).
class TfrmSelecionarEmpresas : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSelecionarEmpresas(const QList<TEmpresaListada> &empresas, QWidget *pai = nullptr);

    QTableWidget *Grade() const { return m_grade; }
    QPushButton *BotaoImprimir() const { return m_imprimir; }
    QList<TEmpresaSelecionada> Selecionadas() const;

public slots:
    void accept() override;

private:
    QList<TEmpresaListada> m_empresas;
    QTableWidget *m_grade = nullptr;
    QPushButton *m_imprimir = nullptr;
};

// "Consulta Ocorrência Chave Identificação": the identification-key occurrence files the bank
// returned (the latest first) and, for the selected one, its workers with their keys; prints the
// selected file.
class TfrmConsultaChaveIdentificacao : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmConsultaChaveIdentificacao(QWidget *pai = nullptr);

    // Lists the files; false when there is none.
    bool Carregar();

    QTableWidget *GradeArquivos() const { return m_arquivos; }
    QTableWidget *GradeTrabalhadores() const { return m_trabalhadores; }
    QPushButton *BotaoImprimir() const { return m_imprimir; }
    // The identifier of the selected file; empty without a selection.
    QString ArquivoSelecionado() const;

private:
    void MostrarTrabalhadores();
    void Imprimir();

    QStringList m_identificadores;
    QTableWidget *m_arquivos = nullptr;
    QTableWidget *m_trabalhadores = nullptr;
    QPushButton *m_imprimir = nullptr;
};

// The commands of the report menu that are not inconsistency reports. Each shows its report in
// the print preview; a database failure goes to the error handler.
namespace RelatoriosCadastro
{

void MostrarRelatorio(QWidget *pai, TRelatorio relatorio);
void Empresas(QWidget *pai);
// The employers, then "Selecionar Empresas" (when there is an employer to offer), then the
// workers of the chosen ones.
void Trabalhadores(QWidget *pai);
void AlteracoesCadastrais(QWidget *pai);
void OcorrenciasSaldo(QWidget *pai);
// The key occurrence window, or "RE0087" when no file was loaded.
void ConsultarChaveIdentificacao(QWidget *pai);

} // namespace RelatoriosCadastro
