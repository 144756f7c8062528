#pragma once
// A parsed formula: a tree of nodes kept in one vector, children by index, the root last.
#include <QString>
#include <vector>

namespace Math {

enum class NodeKind {
    Number, // value
    Channel, // name, lookBack (samples, may be fractional when given in seconds)
    Time, // time(): seconds from the first sample
    Lap, // lap(): the sample's lap number
    Negate,
    Not,
    Binary, // op, children 0 and 1
    Call, // function, children = arguments
};

enum class BinaryOp {
    Add,
    Subtract,
    Multiply,
    Divide,
    Power,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Equal,
    NotEqual,
    And,
    Or
};

enum class Function { Abs, Min, Max, Sqrt, If, Smooth, Deriv, Integ };

struct Node {
    NodeKind kind = NodeKind::Number;
    int position = 0; // 1-based character where the node's text begins
    double value = 0; // Number
    QString name; // Channel: the name without its look-back
    QString written; // Channel: everything between the brackets (a name may itself end in "-1")
    double lookBack = 0; // Channel: samples back
    bool lookBackInSeconds = false; // Channel: written as @-Ns (lookBack then holds seconds)
    BinaryOp op = BinaryOp::Add;
    Function function = Function::Abs;
    std::vector<int> children;
};

struct Tree {
    std::vector<Node> nodes;
    int root = -1;
};

} // namespace Math
