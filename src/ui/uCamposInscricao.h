#pragma once

class QComboBox;
class QLineEdit;
class QObject;
class QString;

// The inscription pair of the responsible-party and employer editors: the type list ("1 - CNPJ",
// "2 - CEI") decides the inscription's mask; a change of type empties an inscription typed under
// the other mask; leaving the field writes the number with all its digits.
namespace CamposInscricao
{

void Preparar(QComboBox *tipo, QLineEdit *inscricao, QObject *dono);
// The mask of the chosen type (emptying an inscription typed under the other one).
void AjustarMascara(QComboBox *tipo, QLineEdit *inscricao);
// The inscription with every digit of its type ("00000000000123" for CNPJ).
void Completar(QComboBox *tipo, QLineEdit *inscricao);
// A field of digits with a fixed width: written back with zeros on the left when it holds a number.
void CompletarZeros(QLineEdit *campo, int digitos);

// Fills a list from a statement once, leaving it without a choice.
void PreencherLista(QComboBox *lista, const QString &sql);
// The postal code's mask and its zeros on leaving, digits only in the DDD and telephone, the DDD
// written with four digits on leaving.
void PrepararTelefone(QLineEdit *cep, QLineEdit *ddd, QLineEdit *telefone, QObject *dono);

} // namespace CamposInscricao
