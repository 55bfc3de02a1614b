#include "uCamposInscricao.h"

#include "unUtilitarios.h"

#include "unListaSelecao.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace CamposInscricao
{
namespace
{

const QString MascaraCNPJ = QStringLiteral("00.000.000/0000-00; ");
const QString MascaraCEI = QStringLiteral("000000000000; ");

bool CNPJ(const QComboBox *tipo)
{
    return tipo->currentIndex() != 1 && tipo->currentText().startsWith(QLatin1Char('1'));
}

} // namespace

void AjustarMascara(QComboBox *tipo, QLineEdit *inscricao)
{
    const QString &mascara = CNPJ(tipo) ? MascaraCNPJ : MascaraCEI;
    if (inscricao->inputMask() != mascara) {
        inscricao->setInputMask(mascara);
        inscricao->clear();
    }
}

void Completar(QComboBox *tipo, QLineEdit *inscricao)
{
    const qint64 numero = TUtilitarios::TextoParaInteiroLongo(TUtilitarios::ExtrairDigitos(inscricao->text()));
    if (numero != 0)
        inscricao->setText(QStringLiteral("%1").arg(numero, CNPJ(tipo) ? 14 : 12, 10, QLatin1Char('0')));
}

void CompletarZeros(QLineEdit *campo, int digitos)
{
    bool ok = false;
    const qint64 numero = campo->text().trimmed().toLongLong(&ok);
    if (ok)
        campo->setText(QStringLiteral("%1").arg(numero, digitos, 10, QLatin1Char('0')));
}

namespace
{

// A combo box as the list fillers see it.
class TListaCombo : public TListaSelecao
{
public:
    explicit TListaCombo(QComboBox *lista) : m_lista(lista) {}
    QString Nome() const override { return m_lista->objectName(); }
    void Limpar() override { m_lista->clear(); }
    void Adicionar(const QString &texto, qint64 etiqueta) override { m_lista->addItem(texto, etiqueta); }
    void Inserir(int posicao, const QString &texto, qint64 etiqueta) override
    {
        m_lista->insertItem(posicao, texto, etiqueta);
    }
    void Ordenar() override { m_lista->model()->sort(0); }
    int Quantidade() const override { return m_lista->count(); }
    void Selecionar(int indice) override { m_lista->setCurrentIndex(indice); }

private:
    QComboBox *m_lista;
};

} // namespace

void PreencherLista(QComboBox *lista, const QString &sql)
{
    if (lista->count() > 0)
        return;
    TListaCombo combo(lista);
    TUtilitarios::PreencherCombo(combo, sql);
    lista->setCurrentIndex(-1);
}

void PrepararTelefone(QLineEdit *cep, QLineEdit *ddd, QLineEdit *telefone, QObject *dono)
{
    cep->setInputMask(QStringLiteral("00000-000; "));
    QObject::connect(cep, &QLineEdit::editingFinished, dono, [cep] {
        const QString digitos = TUtilitarios::ExtrairDigitos(cep->text());
        if (TUtilitarios::TextoParaInteiro(digitos) > 0)
            cep->setText(digitos.rightJustified(8, QLatin1Char('0')));
    });
    ddd->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), ddd));
    telefone->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), telefone));
    QObject::connect(ddd, &QLineEdit::editingFinished, dono, [ddd] {
        ddd->setText(QStringLiteral("%1").arg(TUtilitarios::TextoParaInteiro(ddd->text()), 4, 10, QLatin1Char('0')));
    });
}

void Preparar(QComboBox *tipo, QLineEdit *inscricao, QObject *dono)
{
    tipo->addItems({QStringLiteral("1 - CNPJ"), QStringLiteral("2 - CEI")});
    QObject::connect(tipo, &QComboBox::currentIndexChanged, dono,
                     [tipo, inscricao] { AjustarMascara(tipo, inscricao); });
    QObject::connect(inscricao, &QLineEdit::editingFinished, dono, [tipo, inscricao] { Completar(tipo, inscricao); });
    AjustarMascara(tipo, inscricao);
}

} // namespace CamposInscricao
